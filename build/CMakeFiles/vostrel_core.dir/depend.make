# Empty dependencies file for vostrel_core.
# This may be replaced when dependencies are built.
