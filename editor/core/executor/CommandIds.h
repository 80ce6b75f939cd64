/*
 * Assigns each editor command a distinct integer, in blocks by area with gaps between them: files
 * from 300, editing from 320, searching from 360, movement from 420. Because stored settings refer
 * to these values, renumbering a command would change what an existing setting means.
 */
#pragma once
// The editor's command identifiers: menus, toolbar, keys and the settings file all speak in
// these numbers.

constexpr int CMD_FILE_NEW = 300;
constexpr int CMD_FILE_OPEN = 301;
constexpr int CMD_FILE_SAVE_AS = 302;
constexpr int CMD_FILE_SAVE = 303;
constexpr int CMD_FILE_PRINT = 304;
constexpr int CMD_FILE_PRINT_SETUP = 305;
constexpr int CMD_FILE_PRINT_PREVIEW = 306;
constexpr int CMD_FILE_EXIT = 307;
constexpr int CMD_FILE_SAVE_DUMP_IMAGE = 308;
constexpr int CMD_DUMP_IMAGE_WRITE = 309;
// BinDumpFile_CL runs this on its worker to fill the work copy while a file is being opened.
constexpr int CMD_FILE_COPY_TO_TEMP = 310;

constexpr int CMD_EDIT_UNDO = 320;
constexpr int CMD_EDIT_REDO = 321;
constexpr int CMD_EDIT_CUT = 322;
constexpr int CMD_EDIT_COPY = 323;
constexpr int CMD_EDIT_PASTE = 324;
constexpr int CMD_EDIT_FILL = 325;
constexpr int CMD_EDIT_FILL_RUN = 326;
constexpr int CMD_EDIT_SELECT_ALL = 327;
constexpr int CMD_EDIT_READ_ONLY = 328;
constexpr int CMD_EDIT_TEXT_INPUT = 329;
// The editing block resumes at 340, so a range test from 320 to 344 would also admit the ten
// undefined numbers 330 to 339.
constexpr int CMD_EDIT_TYPE_BYTE = 340;
constexpr int CMD_EDIT_DELETE = 341;
constexpr int CMD_EDIT_BACKSPACE = 342;
constexpr int CMD_EDIT_TOGGLE_OVERWRITE = 343;
constexpr int CMD_EDIT_TYPE_TEXT = 344;

constexpr int CMD_SEARCH = 360;
constexpr int CMD_SEARCH_PREV = 361;
constexpr int CMD_SEARCH_NEXT = 362;
constexpr int CMD_MISMATCH_SEARCH = 363;
constexpr int CMD_MISMATCH_PREV = 364;
constexpr int CMD_MISMATCH_NEXT = 365;
constexpr int CMD_GREP = 366;
constexpr int CMD_COMPARE = 380;
constexpr int CMD_REPLACE = 400;
constexpr int CMD_REPLACE_ALL = 401;
constexpr int CMD_REPLACE_ALL_BACKWARD = 402;
constexpr int CMD_REPLACE_ALL_FORWARD = 403;

constexpr int CMD_MOVE_FILE_TOP = 420;
constexpr int CMD_MOVE_FILE_END = 421;
constexpr int CMD_MOVE_GOTO_ADDRESS = 422;
constexpr int CMD_MOVE_PAGE_UP = 423;
constexpr int CMD_MOVE_PAGE_DOWN = 424;
constexpr int CMD_MOVE_HALF_PAGE_UP = 425;
constexpr int CMD_MOVE_HALF_PAGE_DOWN = 426;
constexpr int CMD_MOVE_LINE_START = 427;
constexpr int CMD_MOVE_LINE_END = 428;
constexpr int CMD_MOVE_GOTO_RELATIVE = 429;

constexpr int CMD_WATCH_ADD = 440;
constexpr int CMD_WATCH_PREV = 441;
constexpr int CMD_WATCH_NEXT = 442;
constexpr int CMD_WATCH_LOAD = 443;
constexpr int CMD_WATCH_SAVE = 444;

// Only the first of ten consecutive numbers has a name: the entry at index 3 is 453. An eleventh
// entry would collide with CMD_APP_SETTINGS at 460.
constexpr int CMD_RECENT_FILE_FIRST = 450;  // 450 to 459

constexpr int CMD_APP_SETTINGS = 460;
constexpr int CMD_EXTENSION_SETTINGS = 461;
constexpr int CMD_STRUCT_EDIT = 462;

constexpr int CMD_SUPPORT_SITE = 500;
constexpr int CMD_VERSION_INFO = 501;
constexpr int CMD_TEST_WINDOW_SIZE = 601;
