// The page's keyboard: phones show their on-screen keyboard only for a text
// field of the page, so while the game's name field has the focus the page
// focuses a transparent field of its own over the canvas (src/platform/web/
// pre.js) and hands what is typed into it to the input service.
#pragma once

namespace platform::web {

// Focuses (true) or releases (false) the page's text field; called by the
// window whenever the game's focused text field changes.
void SetKeyboardWanted(bool wanted);

}  // namespace platform::web
