// Found first by the code above the platform layer: the media window is the player's way to mpv.
#error "player/ and tagger/ play media through platform/media/, not through libmpv's headers"
