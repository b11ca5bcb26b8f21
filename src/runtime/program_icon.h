#pragma once
// Resource identifier of the program's icon, shared by the resource script
// and the start window's class.
#define MARROWICK_ICON 1
