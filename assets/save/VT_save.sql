-- The save database ships beside the configuration; nothing opens it.
PRAGMA user_version = 1;
