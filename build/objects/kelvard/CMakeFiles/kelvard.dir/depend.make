# Empty dependencies file for kelvard.
# This may be replaced when dependencies are built.
