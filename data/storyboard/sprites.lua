-- Pictures of the video storyboards; the demo has none yet.
Sprites = {
}
