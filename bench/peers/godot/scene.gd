# The peer scene, built the way bench/peers/tapstory builds it: 200 sprites,
# 25 buttons and 25 labels on a canvas, 10 trigger areas (kinematic, no
# gravity) and 20 looping tweens: 10 move sprites, 10 move the triggers.
# It runs `frames=N` frames and quits; N = 0 measures start and end alone.
extends Node2D

var frames_left = 0

func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("frames="):
			frames_left = int(arg.substr(7))
	var image = Image.new()
	image.create(64, 64, false, Image.FORMAT_RGBA8)
	image.fill(Color(1.0, 0.6, 0.2, 1.0))
	var texture = ImageTexture.new()
	texture.create_from_image(image)

	var sprites = []
	for i in range(200):
		var s = Sprite.new()
		s.texture = texture
		s.position = Vector2((i % 20) * 50.0, (i / 20) * 100.0)
		s.z_index = i % 3
		add_child(s)
		sprites.append(s)

	var ui = CanvasLayer.new()
	add_child(ui)
	var root = Control.new()
	root.rect_size = Vector2(1080, 1920)
	ui.add_child(root)
	for i in range(25):
		var b = Button.new()
		b.text = "Button %d" % i
		b.rect_position = Vector2(40, 40 + i * 70)
		b.rect_size = Vector2(300, 60)
		root.add_child(b)
		var l = Label.new()
		l.text = "Label %d" % i
		l.rect_position = Vector2(400, 40 + i * 70)
		l.rect_size = Vector2(300, 60)
		root.add_child(l)

	var triggers = []
	for i in range(10):
		var a = Area2D.new()
		a.position = Vector2(100.0, 200.0 + i * 100.0)
		var shape = CollisionShape2D.new()
		var circle = CircleShape2D.new()
		circle.radius = 40.0
		shape.shape = circle
		a.add_child(shape)
		add_child(a)
		triggers.append(a)

	for i in range(10):
		var t = Tween.new()
		add_child(t)
		var s = sprites[i * 20]
		t.interpolate_property(s, "position", s.position, s.position + Vector2(500, 300), 1.0 + i * 0.1,
			Tween.TRANS_QUAD, Tween.EASE_IN_OUT)
		t.repeat = true
		t.start()
	for i in range(10):
		var t = Tween.new()
		add_child(t)
		var a = triggers[i]
		# Each trigger keeps to its own lane: no engine reports overlaps (Box2D's
		# kinematic bodies never touch each other, Godot's areas would).
		t.interpolate_property(a, "position", a.position, a.position + Vector2(600, 0), 0.8 + i * 0.05,
			Tween.TRANS_QUAD, Tween.EASE_IN_OUT)
		t.repeat = true
		t.start()

func _process(_delta):
	if frames_left <= 0:
		get_tree().quit()
		return
	frames_left -= 1
