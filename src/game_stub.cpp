// Keeps the game library non-empty while subsystems are still being added.
namespace archery_internal {
int game_library_anchor = 0;
}
