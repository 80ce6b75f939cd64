#pragma once
// The address of the editor's support page: [APP_INFO] "support_url", by default the
// address the build was given.
#include <string>

std::wstring SupportSiteAddress();
// Opens the page with the shell, but only a web address: the setting can be edited by
// anyone and must not start a program.
void OpenSupportSite();
