# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("objects/console")
subdirs("objects/files")
subdirs("objects/race_names")
subdirs("objects/kelvard")
subdirs("objects/quorvine")
subdirs("objects/tons")
subdirs("objects/tests")
