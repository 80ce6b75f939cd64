#pragma once
// A key map held by value: the main window's model, the dump view and the key page each
// keep their own copy.
#include "editor/core/keys/KeyTable.h"

class KeyCommandConverter_CL
{
public:
    KeyCommandConverter_CL() = default;
    KeyCommandConverter_CL(const KeyCommandConverter_CL&) = default;
    KeyCommandConverter_CL& operator=(const KeyCommandConverter_CL&) = default;
    virtual ~KeyCommandConverter_CL() = default;

    KeyTable_ST& Table() { return m_table; }
    const KeyTable_ST& Table() const { return m_table; }

private:
    KeyTable_ST m_table;
};
