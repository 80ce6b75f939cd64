// Resource and command numbers of the theme installer, shared by the code and the resource script.
#pragma once

#define IDI_INSTALLER_SMALL 101
#define IDD_INSTALLER_ABOUT 103
#define IDR_INSTALLER_ACCELERATORS 109
#define IDI_INSTALLER_ABOUT 128
#define IDC_ABOUT_VERSION 1000
#define IDC_ABOUT_NOTE 1001

#define CMD_ABOUT_DIALOG 121
