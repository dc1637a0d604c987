# The list commands and the deletion of downloaded files: helpers without widgets in the
# core library, the commands with the main window's controllers.
include_guard(GLOBAL)
target_sources(zorbcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DownloadFiles.h ${CMAKE_CURRENT_LIST_DIR}/DownloadFiles.cpp
)
target_sources(zorbgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HistoryCommands.h ${CMAKE_CURRENT_LIST_DIR}/HistoryCommands.cpp
)
