# Tests of the window and desktop services.
find_package(Qt6 REQUIRED COMPONENTS DBus)
gb_add_test(NAME shell_window_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/WindowServicesTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ThemeTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DesktopServicesTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/PrivateBus.cpp
  LIBS gbwindowservices Qt6::DBus X11 Xext Xss)

# The desktop services once more on a display of their own, where the X server's
# screen saver and the window manager's attention hint are real.
find_program(GB_XVFB_RUN xvfb-run)
if(GB_XVFB_RUN)
  add_test(NAME shell_window_x11_tests
    COMMAND ${GB_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:shell_window_tests> --gtest_filter=DesktopServices.*)
  set_tests_properties(shell_window_x11_tests PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;GB_TEST_NAME=shell_window_x11_tests" TIMEOUT 120)
endif()
