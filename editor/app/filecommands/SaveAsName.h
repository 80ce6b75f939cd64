#pragma once
// The name and folder that "save as" proposes: "新しいファイル" with the first free number
// and the document's extension, in the folder last chosen for saving (the Desktop at first).
#include <string>

// Settings key of the folder last chosen in the save-as dialog.
constexpr const wchar_t* SAVE_AS_SECTION = L"APP_INFO";
constexpr const wchar_t* SAVE_AS_FOLDER_KEY = L"name_save_path";
// Numbers tried for the proposed name; the last one is taken when all are in use.
constexpr int SAVE_AS_NAME_NUMBERS = 1000;

// The text from the name's last '.' to its end, dot included; ".bin" when there is none.
std::wstring SaveAsExtension(const std::wstring& documentName);
// "新しいファイル<n><extension>" for the first n from 1 whose file does not exist in folder.
std::wstring ProposeSaveAsName(const std::wstring& folder, const std::wstring& documentName);
// The stored folder, or the Desktop when none is stored.
std::wstring LoadSaveAsFolder();
// Stores the folder of a chosen path (the text before its last '\').
void StoreSaveAsFolder(const std::wstring& chosenPath);
