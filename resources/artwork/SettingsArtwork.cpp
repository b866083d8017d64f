// The settings window's skin: the window's own design picture (SettingsPicture.h), written as
// "0201.gif".
#include "Artwork.h"
#include "GifWriter.h"
#include "settings/SettingsPicture.h"

namespace {
bool PaintSettingsSkin(const QString& binDir) { return WriteGif(SettingsDesignPicture(), binDir + "/skin/0201.gif"); }
ARTWORK(PaintSettingsSkin);
}  // namespace
