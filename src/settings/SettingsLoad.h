#pragma once
// What the settings window shows when it opens: the configuration file's keys and the placement
// part of the shared program state, read in the window's load order. Five keys get their default
// written back when they are empty: alramsound "100", visiblesb1 "0", visiblesb2 "1",
// calltime "5초" and calltext "호출되었습니다.". Nothing else is written.
#include <QString>
#include <cstdint>

#include "settings/DialogValues.h"

DialogValues LoadDialogValues();

// The conversions of single stored values (the load reads each key afresh):

// Slider1 for a stored alramsound that is not empty: the number, blanks around it allowed and a
// fraction rounded half to even; 0 for a text that is no number or a number outside 0..100.
int32_t SliderPositionOf(const QString& stored);
// Combo4 for alramkind: ToLong of it, a negative number as the first entry, above 4 none (-1).
int32_t AlarmKindOf(const QString& stored);
// Combo1 / Combo3 for visiblesb1 / visiblesb2: the entry whose index the text is, read as
// SliderPositionOf reads it; -1 for no number or an index outside the list's `count` entries.
int32_t ListEntryOf(const QString& stored, int32_t count);
// Combo2 for calltime: the entry whose text equals the value exactly, else -1.
int32_t CallTimeEntryOf(const QString& stored);
// The checked layout option for the layout index: the index itself for 0..4, else none (-1).
int32_t LayoutOptionOf(int32_t screenSize);
