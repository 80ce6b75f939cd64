# The theme installer: a dialog program with its about box, accelerators, icon and the
# common-controls manifest as resources. It ships as Corvelnaut_Vesperlind.exe, the name the
# editor starts it by and its settings and log files carry.
suite_program(Vesperlind installer_lib installer)
if(TARGET Vesperlind)
    set_target_properties(Vesperlind PROPERTIES OUTPUT_NAME Corvelnaut_Vesperlind)
endif()
