# The JVM tests of the JNI library, read at the end of the top directory (see
# CMakeLists.txt here). The library's writable directory is $XDG_DATA_HOME/pavix/.
# A JVM cannot load a library built with AddressSanitizer unless the ASan runtime comes
# first, so the sanitizer build leaves these two out; the unit tests cover the same code.
if(PAVIX_SANITIZE)
    return()
endif()
add_test(NAME pavix_jni_entry_points
    COMMAND ${PAVIX_JNI_TEST_JAVA} -Xcheck:jni
        -cp "${PAVIX_JNI_TEST_CLASSES}/game:${PAVIX_JNI_TEST_CLASSES}/activity"
        com.morvala.pavix.JniEntryPointsCheck $<TARGET_FILE:pavix_jni>
        "${PAVIX_JNI_TEST_DATA}/pavix/myShare.png")
add_test(NAME pavix_jni_entry_points_without_activity
    COMMAND ${PAVIX_JNI_TEST_JAVA} -Xcheck:jni -cp "${PAVIX_JNI_TEST_CLASSES}/game"
        com.morvala.pavix.JniEntryPointsCheck $<TARGET_FILE:pavix_jni> null)
set_tests_properties(pavix_jni_entry_points pavix_jni_entry_points_without_activity
    PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${PAVIX_JNI_TEST_DATA}" TIMEOUT 60)
