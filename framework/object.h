#pragma once

// The root of the framework's class tree: every object can be destroyed through a base pointer.
class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;
};
