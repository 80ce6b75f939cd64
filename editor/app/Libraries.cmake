# The editor's support page: a setting of the build, which [APP_INFO] "support_url" overrides.
set(CORVELNAUT_SUPPORT_URL "" CACHE STRING "Address of Corvelnaut's support page")
target_compile_definitions(${name} PRIVATE "CORVELNAUT_SUPPORT_URL=\"${CORVELNAUT_SUPPORT_URL}\"")
