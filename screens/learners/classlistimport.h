#pragma once

class LearnerList;
class QWidget;

// The learner screen's 名簿から学習者を追加する: a class list file chosen in the open dialog, each name added to
// `learners` as a typed one is, then a box that lists the names added and those refused with the reason.
// True when any name was added.
bool import_from_class_list(QWidget *parent, LearnerList &learners);
