# Finds the JDK's JNI header for the JNI library (sets JNI_FOUND and JNI_INCLUDE_DIRS).
# Debian's OpenJDK has no /usr/lib/jvm/default-java unless default-jdk is installed, so
# without JAVA_HOME the JDK is found from the javac on the PATH.
if(NOT DEFINED ENV{JAVA_HOME})
    find_program(PAVIX_JAVAC javac)
    if(PAVIX_JAVAC)
        file(REAL_PATH "${PAVIX_JAVAC}" _pavix_javac_real)
        get_filename_component(_pavix_jdk_bin "${_pavix_javac_real}" DIRECTORY)
        get_filename_component(_pavix_jdk "${_pavix_jdk_bin}" DIRECTORY)
        set(JAVA_HOME "${_pavix_jdk}")
    endif()
endif()
find_package(JNI QUIET)
