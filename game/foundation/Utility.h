#pragma once
// Whether the finger is over the interface: every in-level interaction and
// the room screen ignore input while it is.
class Utility {
public:
    static bool CheckTouchUI();
};
