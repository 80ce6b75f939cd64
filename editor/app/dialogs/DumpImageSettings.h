#pragma once
// The entries of the dump image dialog without the dialog: the proposed output file and the
// range read from the two address edits.
#include <cstdint>
#include <string>

// The document's path with the extension of its file name replaced by ".dmp" (appended when
// the name has none); a document that is itself a ".dmp" file gets ".dmp" once more.
// Folder names are left alone, dots and all.
std::wstring DefaultDumpImagePath(const std::wstring& documentPath);

// The proposal for an untitled document: "無題(n).dmp" in the given folder.
std::wstring UntitledDumpImagePath(const std::wstring& folder, int untitledNumber);

// Reads the start and end addresses (hexadecimal, end inclusive) as the range [*start, *end)
// of a document of size bytes: a negative start becomes 0, an end at or past the last byte
// ends with the document. False when the range is empty or inverted.
bool ReadDumpImageRange(const std::wstring& startText, const std::wstring& endText, int64_t size, int64_t* start,
                        int64_t* end);
