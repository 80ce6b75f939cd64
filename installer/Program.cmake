# Vesperlind.exe, the theme installer: a dialog program with its about box, accelerators,
# icon and the common-controls manifest as resources.
suite_program(Vesperlind installer_lib installer)
