#pragma once
// The windows name the fonts a shop PC has; here they map to the Hangul fonts that are installed.
void InstallFontSubstitutions();
