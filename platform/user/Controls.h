#pragma once
// The standard controls that dialog templates name.
namespace platform {

// Registers the "static" class (once): text placed by SS_LEFT, SS_CENTER or SS_RIGHT and
// wrapped at word breaks, black on white in the DC's font; or, with SS_ICON, the icon that
// the title names ("#128") from the executable's resources, at the control's top left corner.
void RegisterStaticControl();

}  // namespace platform
