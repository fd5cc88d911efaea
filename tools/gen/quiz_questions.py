"""Questions of the quiz game, in both languages.

Result numbers ("well"): 3 for the right answer, 1 or 2 for a wrong one
(the first wrong answer of a question 1, the others 2), so every quiz point
of the board has three results: [bad, mild, reward].
"""

# (key, group, kind, question ru, question en, answers, index of the right answer)
# answer: (text ru, text en, comment ru, comment en); picture answers use the picture key in both.
Q = [
    ("grass", 1, "txt", "Какого цвета трава?", "What colour is grass?",
     [("Красная", "Red", "", ""), ("Зелёная", "Green", "Верно, трава зелёная!", "Yes, grass is green!"),
      ("Синяя", "Blue", "Синее у нас небо.", "The sky is blue, not the grass.")], 1),
    ("pic_apple", 1, "pic", "Где яблоко?", "Which one is an apple?",
     [("banana", "banana", "Это банан.", "That is a banana."), ("apple", "apple", "Хрум-хрум!", "Crunch!"),
      ("pear", "pear", "Это груша.", "That is a pear.")], 1),
    ("cat_legs", 1, "txt", "Сколько лап у кошки?", "How many legs does a cat have?",
     [("Две", "Two", "Две ноги у человека.", "People have two legs."), ("Четыре", "Four", "Мяу!", "Meow!"),
      ("Шесть", "Six", "Шесть ног у жука.", "Beetles have six legs.")], 1),
    ("moo", 1, "txt", "Кто говорит «му-у»?", "Which animal says \"moo\"?",
     [("Корова", "A cow", "Му-у!", "Moo!"), ("Собака", "A dog", "Собака говорит «гав».", "A dog says \"woof\"."),
      ("Утка", "A duck", "Утка говорит «кря».", "A duck says \"quack\".")], 0),
    ("bees", 1, "txt", "Что делают пчёлы?", "What do bees make?",
     [("Молоко", "Milk", "", ""), ("Мёд", "Honey", "Сладкий мёд!", "Sweet honey!"), ("Хлеб", "Bread", "", "")], 1),
    ("pic_yellow", 1, "pic", "Какой фрукт жёлтый?", "Which fruit is yellow?",
     [("cherry", "cherry", "Вишня красная.", "A cherry is red."),
      ("banana", "banana", "Банан жёлтый!", "A banana is yellow!"), ("apple", "apple", "", "")], 1),
    ("sky", 1, "txt", "Какого цвета небо в ясный день?", "What colour is the sky on a sunny day?",
     [("Голубое", "Blue", "", ""), ("Оранжевое", "Orange", "", ""), ("Чёрное", "Black", "Чёрное небо бывает ночью.",
                                                                       "The sky is black at night.")], 0),
    ("elephant", 2, "txt", "Кто самый большой?", "Which animal is the biggest?",
     [("Мышка", "A mouse", "", ""), ("Слон", "An elephant", "Слон — самый большой зверь на суше.",
                                      "The elephant is the biggest animal on land."),
      ("Кролик", "A rabbit", "", "")], 1),
    ("fish_home", 2, "txt", "Где живут рыбы?", "Where do fish live?",
     [("В воде", "In water", "Буль-буль!", "Blub-blub!"), ("На деревьях", "In trees", "", ""),
      ("В песке", "In the sand", "", "")], 0),
    ("pic_night", 2, "pic", "Что светит ночью?", "What shines in the night sky?",
     [("sun", "sun", "Солнце светит днём.", "The sun shines in the daytime."), ("cloud", "cloud", "", ""),
      ("moon", "moon", "Луна!", "The moon!")], 2),
    ("hive", 2, "txt", "Кто живёт в улье?", "Who lives in a beehive?",
     [("Лисы", "Foxes", "Лисы живут в норах.", "Foxes live in dens."), ("Коровы", "Cows", "", ""),
      ("Пчёлы", "Bees", "Ж-ж-ж!", "Buzz!")], 2),
    ("caterpillar", 2, "txt", "В кого превращается гусеница?", "What does a caterpillar turn into?",
     [("В бабочку", "A butterfly", "Сначала она становится куколкой.", "First it becomes a chrysalis."),
      ("В лягушку", "A frog", "Лягушка вырастает из головастика.", "A frog grows from a tadpole."),
      ("В птичку", "A bird", "", "")], 0),
    ("pic_water", 2, "pic", "Кто живёт в воде?", "Who lives in the water?",
     [("bird", "bird", "Птица живёт в гнезде.", "A bird lives in a nest."), ("fish", "fish", "", ""),
      ("car", "car", "", "")], 1),
    ("penguin", 2, "txt", "Какая птица не умеет летать?", "Which bird cannot fly?",
     [("Воробей", "A sparrow", "", ""), ("Орёл", "An eagle", "", ""),
      ("Пингвин", "A penguin", "Зато пингвин отлично плавает!", "But a penguin swims very well!")], 2),
    ("two_three", 3, "txt", "Сколько будет 2 + 3?", "What is 2 + 3?",
     [("4", "4", "", ""), ("5", "5", "", ""), ("6", "6", "", "")], 1),
    ("ten_four", 3, "txt", "Сколько будет 10 − 4?", "What is 10 − 4?",
     [("7", "7", "", ""), ("5", "5", "", ""), ("6", "6", "", "")], 2),
    ("week", 3, "txt", "Сколько дней в неделе?", "How many days are there in a week?",
     [("Пять", "Five", "Пять — это рабочие дни.", "Five is only the school week."),
      ("Семь", "Seven", "С понедельника по воскресенье.", "From Monday to Sunday."), ("Десять", "Ten", "", "")], 1),
    ("pic_boat", 3, "pic", "Что плавает по воде?", "Which one floats on water?",
     [("house", "house", "", ""), ("car", "car", "", ""), ("boat", "boat", "Полный вперёд!", "Full speed ahead!")],
     2),
    ("months", 3, "txt", "Сколько месяцев в году?", "How many months are there in a year?",
     [("Двенадцать", "Twelve", "", ""), ("Десять", "Ten", "", ""), ("Четырнадцать", "Fourteen", "", "")], 0),
    ("pic_triangle", 3, "pic", "Где треугольник?", "Which shape is a triangle?",
     [("circle", "circle", "Это круг.", "That is a circle."), ("triangle", "triangle", "Три угла!",
                                                                "Three corners!"),
      ("square", "square", "Это квадрат.", "That is a square.")], 1),
    ("bigger", 3, "txt", "Какое число больше: 19 или 91?", "Which number is bigger: 19 or 91?",
     [("19", "19", "", ""), ("91", "91", "Девяносто один больше!", "Ninety-one is bigger!"),
      ("Они равны", "They are equal", "", "")], 1),
    ("spring", 4, "txt", "Какое время года наступает после зимы?", "Which season comes after winter?",
     [("Осень", "Autumn", "", ""), ("Весна", "Spring", "", ""), ("Лето", "Summer", "Лето наступает после весны.",
                                                               "Summer comes after spring.")], 1),
    ("ice", 4, "txt", "Как называется замёрзшая вода?", "What do we call frozen water?",
     [("Лёд", "Ice", "Брр, холодно!", "Brr, it is cold!"), ("Пар", "Steam", "Пар — это горячая вода.",
                                                              "Steam is water that got very hot."), ("Песок", "Sand", "", "")], 0),
    ("pic_stars", 4, "pic", "Где три звезды?", "Where are there three stars?",
     [("stars2", "stars2", "Здесь две звезды.", "There are two stars here."),
      ("stars4", "stars4", "Здесь четыре звезды.", "There are four stars here."),
      ("stars3", "stars3", "Раз, два, три!", "One, two, three!")], 2),
    ("plants", 4, "txt", "Что нужно растениям, чтобы расти?", "What do plants need to grow?",
     [("Только темнота", "Only darkness", "", ""), ("Свет и вода", "Light and water", "", ""),
      ("Конфеты", "Sweets", "Конфеты любят дети, а не цветы.", "Children like sweets, flowers do not.")], 1),
    ("earth", 4, "txt", "На какой планете мы живём?", "Which planet do we live on?",
     [("Марс", "Mars", "", ""), ("Юпитер", "Jupiter", "", ""), ("Земля", "Earth", "Наш общий дом.",
                                                              "Our home.")], 2),
    ("cold", 4, "txt", "Что противоположно слову «горячий»?", "What is the opposite of \"hot\"?",
     [("Холодный", "Cold", "", ""), ("Большой", "Big", "", ""), ("Быстрый", "Fast", "", "")], 0),
    ("ocean", 5, "txt", "Какой океан самый большой?", "Which ocean is the largest?",
     [("Атлантический", "The Atlantic", "", ""), ("Индийский", "The Indian", "", ""),
      ("Тихий", "The Pacific", "Он больше всех материков вместе.", "It is bigger than all the land put together.")], 2),
    ("spider", 5, "txt", "Сколько ног у паука?", "How many legs does a spider have?",
     [("Шесть", "Six", "Шесть ног у насекомых, а паук не насекомое.", "Insects have six; a spider is not an insect."),
      ("Восемь", "Eight", "Восемь ног и много глаз!", "Eight legs and lots of eyes!"),
      ("Десять", "Ten", "", "")], 1),
    ("oxygen", 5, "txt", "Какой газ нам нужен, чтобы дышать?", "Which gas do we need to breathe?",
     [("Кислород", "Oxygen", "Его делают растения.", "Plants make it."), ("Гелий", "Helium", "Гелий — в воздушных шариках.",
                                                                          "Helium is in party balloons."),
      ("Дым", "Smoke", "", "")], 0),
    ("hexagon", 5, "txt", "Сколько сторон у шестиугольника?", "How many sides does a hexagon have?",
     [("Пять", "Five", "", ""), ("Восемь", "Eight", "", ""), ("Шесть", "Six", "Как у пчелиных сот.",
                                                             "Like a honeycomb cell.")], 2),
    ("pic_fly", 5, "pic", "Кто умеет летать?", "Which one can fly?",
     [("car", "car", "", ""), ("bird", "bird", "Высоко-высоко!", "High up in the sky!"), ("house", "house", "", "")], 1),
]


def questions(lang):
    out = []
    for key, group, kind, q_ru, q_en, answers, right in Q:
        wells, wrong = [], 0
        for i in range(len(answers)):
            if i == right:
                wells.append(3)
            else:
                wrong += 1
                wells.append(1 if wrong == 1 else 2)
        li = 0 if lang == "ru" else 1
        out.append(
            dict(
                key=key,
                group=group,
                type="txt" if kind == "txt" else "pic",
                quest=q_ru if lang == "ru" else q_en,
                answers=[a[li] for a in answers],
                true=right + 1,
                well=wells,
                text=[a[2 + li] for a in answers],
            )
        )
    return out


def number(key):
    return [q[0] for q in Q].index(key)
