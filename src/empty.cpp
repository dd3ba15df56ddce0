// Gives every subsystem library at least one translation unit while it is being filled in.
