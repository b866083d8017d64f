# The transport is tested against the demo service's server, used as a scriptable stand-in.
target_link_libraries(test_net_HttpTransport PRIVATE demo_service_lib)
