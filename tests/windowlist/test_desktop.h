// The active desktop of the window list's tests: chosen by the test instead of the dock window.
#pragma once

// The number that active_desktop_number() gives from now on (0 at start).
void SetTestDesktop(int nDesktop);
