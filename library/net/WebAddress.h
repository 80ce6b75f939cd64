#pragma once
// Telling a web page's address from anything else the shell would also open.
#include <string>

// True for an absolute http or https address (scheme in any case) with a host part and
// only the characters an address may hold, so that handing it to the shell can neither
// start a program, open a file, nor break out of the browser's command line.
bool IsWebAddress(const std::wstring& address);
