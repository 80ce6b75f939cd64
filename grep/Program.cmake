# Siltmorran.exe, the grep tool: a dialog program with its about box, accelerators, icon
# and the common-controls manifest as resources.
suite_program(Siltmorran grep_lib grep)
