# Installs the module, the platform layer, the save services, their headers,
# the resources and a package configuration for find_package(ZULPLMListFrame).
include(CMakePackageConfigHelpers)

install(TARGETS ZULPlatform ZULSaveServices ZULPLMListFrame
  EXPORT ZULPLMListFrameTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZULPLMListFrame)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${ZUL_RESOURCE_INSTALL_DIR})
install(EXPORT ZULPLMListFrameTargets NAMESPACE ZULPLMListFrame::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZULPLMListFrame)
# The window library, the package's Gui component, when it was built.
if(TARGET ZULPLMListFrameGui)
  install(TARGETS ZULPLMListFrameGui
    EXPORT ZULPLMListFrameGuiTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZULPLMListFrameGui)
  install(EXPORT ZULPLMListFrameGuiTargets NAMESPACE ZULPLMListFrame::
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZULPLMListFrame)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZULPLMListFrameConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZULPLMListFrameConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZULPLMListFrame)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZULPLMListFrameConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZULPLMListFrameConfig.cmake
  ${PROJECT_BINARY_DIR}/ZULPLMListFrameConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZULPLMListFrame)
