# The login is tested against the demo service's server, used as a scriptable stand-in.
target_link_libraries(test_login_LoginRequest PRIVATE demo_service_lib)
