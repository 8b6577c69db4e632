#pragma once
// A test hook for the program driven from outside with real input: when the environment
// variable GLIMMERBOX_WIDGET_MAP names a file, the signal SIGUSR1 makes the program
// write there where its visible controls are on the screen, so that a test can point
// the mouse at them. One line a control, fields separated by tabs:
//   kind  window-title  text  tool-tip  x  y  width  height  enabled  checked
// kind is the control's class, or "tab", "menubar", "menu", "item" for the parts of tab
// bars, menu bars, open menus and item views. Coordinates are global pixels. The first
// line is "# N" with N counting the maps written. Nothing happens without the variable.
namespace gb {

void InstallWidgetMap();

} // namespace gb
