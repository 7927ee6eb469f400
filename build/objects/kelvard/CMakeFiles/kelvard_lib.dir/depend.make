# Empty dependencies file for kelvard_lib.
# This may be replaced when dependencies are built.
