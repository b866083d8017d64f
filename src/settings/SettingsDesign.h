#pragma once
// The settings window as designed: every control's design values, held once, in the order the
// window makes them. That order is the tab order, and among the controls of one parent the
// stacking order (a later one in front).
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "settings/SettingTexts.h"

enum class SettingsControlKind {
  Panel,         // a flat frame with a one-pixel line in the window-frame colour, holding controls
  Label,         // a transparent label: its text only
  DropDownList,  // a list whose entries are all the user can choose
  CheckBox,
  TextLine,      // a one-line text box
  TextBox,       // a multi-line box for one of the settings texts, both scroll bars
  Option,        // one of the layout option buttons, which form one group
  Slider,        // the volume, 0 to 100, by 1 and by 5
  Chooser,       // the image chooser's frame: hidden, with its title
  Button,
  Close,         // the close: a transparent label without a caption, in front of all
};

// A font of the design, its size in points; the window turns it into pixels at the screen's ratio.
struct DesignFont {
  QString family;
  double points = 0;
  bool bold = true;
};

// A colour of the design: the RGB value, or the system's colour of role when role is set.
struct DesignColor {
  QColor rgb;
  QPalette::ColorRole role = QPalette::NoRole;
};

struct SettingsControl {
  SettingsControlKind kind = SettingsControlKind::Label;
  QString name;
  QString parent;  // the panel or frame it lies in; empty for the window itself
  QRect place;     // in its parent
  QString caption;  // a label's, check box's, option's or button's text; the chooser's title
  std::optional<DesignColor> fore;  // a label's text
  std::optional<QColor> back;       // a panel's, check box's or option's opaque background
  std::optional<DesignFont> font;   // none: the window's font
  std::optional<Qt::Alignment> align;  // a label's (always from the top) or a text line's text
  QStringList entries;  // a list's entries in index order; none for a list the load fills
  SettingText text = SettingText::Bottom;  // what a text box holds
};

// The window's own font, which every control that names none takes.
DesignFont SettingsWindowFont();
// The window's colour, where its background picture does not reach.
inline const QColor kSettingsWindowColor{192, 192, 192};

const std::vector<SettingsControl>& SettingsDesign();
