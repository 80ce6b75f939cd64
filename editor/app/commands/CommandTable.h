#pragma once
// The editor's command items as the key-assignment model, the menus, the key page and the
// toolbar see them: seven groups in menu order, each item with its label, menu accelerator
// suffix and toolbar image.
#include <cstdint>
#include <vector>

struct KeyAssignModel_ST;

struct CommandTableEntry_ST
{
    int32_t group;  // index into CommandGroups()
    int32_t command;
    const wchar_t* label;
    const wchar_t* suffix;
    int32_t imageIndex;  // into the main toolbar's image list
};

struct CommandGroupEntry_ST
{
    const wchar_t* name;
    const wchar_t* suffix;
};

const std::vector<CommandGroupEntry_ST>& CommandGroups();
// Every item in the order it is added to its group, the test-mode item last.
const std::vector<CommandTableEntry_ST>& CommandTable();

// Adds the seven groups and their items to an empty model; the item of
// CMD_TEST_WINDOW_SIZE only with withTestCommand. Items carry no key until
// KeyAssignModel_ST::ApplyKeyTable runs.
void AddCommandGroups(KeyAssignModel_ST* model, bool withTestCommand);
// Whether the data folder (the settings file's folder) holds "TestMode.txt".
bool HasTestModeFile();
