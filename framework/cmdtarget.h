#pragma once
// CCmdTarget: an object that receives window messages through its class's message map.
#include "framework/message_map.h"
#include "framework/object.h"

class CCmdTarget : public CObject {
public:
    // The class's message map, chained to its base class's map; null when neither has one.
    virtual const fw::MessageMap* GetMessageMap() const { return nullptr; }
};
