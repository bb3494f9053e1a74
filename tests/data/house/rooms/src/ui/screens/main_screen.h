// Fixture: a kit piece includes a screen above it.
#pragma once
void OpenMainScreen();
