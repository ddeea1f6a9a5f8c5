// The numbers of the application's resources, for its code and its resource script.
#pragma once

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define IDI_STEPS 129
#define IDD_ABOUTBOX_WIDE 200
#define IDC_STATIC_1 201
#define IDC_STATIC_2 202
#define IDC_STATIC_3 203
#define IDS_NEW 301
#define IDS_MENU 302
#define IDM_MENU 40001
