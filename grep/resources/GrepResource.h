// Resource and command numbers of the grep tool, shared by the code and the resource script.
#pragma once

#define IDI_GREP_SMALL 101
#define IDD_GREP_ABOUT 103
#define IDR_GREP_ACCELERATORS 109
#define IDI_GREP_ABOUT 128
#define IDC_ABOUT_VERSION 1000
#define IDC_ABOUT_NOTE 1001

#define CMD_ABOUT_DIALOG 121
