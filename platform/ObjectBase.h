// Root base of the library's polymorphic objects: deleting any of them
// through a base pointer runs the whole destructor chain.
#pragma once

class CObjectBase {
public:
    virtual ~CObjectBase() = default;
};
