#pragma once

#include <string>
#include <vector>

class QWidget;

namespace kv::test {

// Controls of a shown form whose caption is cut off, or that overlap a
// sibling: one line per fault, empty when the form is laid out cleanly.
std::vector<std::string> LayoutFaults(QWidget& form);

// A top-level window whose frame (as the window manager will draw it)
// leaves the free area of its screen, or whose title does not fit its title
// bar: one line per fault, empty when none.
std::vector<std::string> WindowFaults(QWidget& window);

// With KV_SCREENSHOT_DIR set, saves a picture of the form there as
// "<name>.png", for a look by eye; otherwise nothing.
void SaveScreenshotIfAsked(QWidget& form, const std::string& name);

// With KV_SCREENSHOT_DIR set, saves the whole screen there as "<name>.png"
// once the window system has drawn what is shown; otherwise nothing.
void SaveScreenIfAsked(const std::string& name);

// Shows the form and expects it whole in the current language: a title, no
// cut-off caption or overlap, its frame on the screen; saves a picture as
// "<name>-de" or "<name>-en" when asked, then closes the form.
void CheckFormLayout(QWidget& form, const std::string& name, int language);

// A left click sent to the control's top-level window at the control's
// centre, so that the window's hit testing decides who gets it.
void ClickThroughWindow(QWidget& control);

} // namespace kv::test
