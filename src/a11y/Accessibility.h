// The program's components on the desktop's accessibility bus (AT-SPI), through a module of
// its own that holds ATK and its bridge.
#pragma once

namespace a11y {

// Called once the application object exists. When the desktop could ask for accessibility
// (a session bus, or an accessibility bus named in AT_SPI_BUS_ADDRESS), the module is
// opened after the first frame; it then watches, without holding anything up, whether
// the desktop asks (a screen reader runs, or the setting is on), and only then opens the
// bridge. Everything runs from the program's own message loop. NO_AT_BRIDGE=1 keeps it off.
void StartAccessibility();
// Called once the application object is gone: leaves the bus.
void StopAccessibility();

}  // namespace a11y
