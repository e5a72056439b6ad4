object A: TForm
  X = (1 2 3)
  Y = ('a' 'b')
end
