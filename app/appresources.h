#pragma once

// Registers the image bundle compiled into the core library. A static
// library's resources are not registered on their own: call this once before
// any window is built (the entry point and every test main do).
void initAppResources();
