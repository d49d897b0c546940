#pragma once

// Enter and keypad Enter press the push button that has the focus, in every window, as Space
// does. Qt leaves them to the dialog's default button, and outside dialogs to nothing. Buttons
// that take Enter themselves (a dialog's auto-default buttons) keep their own handling.
// Installing again does nothing.
void EnableEnterOnButtons();
