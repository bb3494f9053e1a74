/*
 * Forwards Back straight to OpenMainScreen, without keeping a screen history.
 */
#include "ui/screens/main_screen.h"

void Back() { OpenMainScreen(); }
