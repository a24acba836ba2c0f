"""What the resource generators share: the PNG encoder and the write-or-check step."""
